<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>WidgetMeta</name>
    <message>
        <source>Button</source>
        <translation>按钮</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>开关</translation>
    </message>
    <message>
        <source>Checkbox</source>
        <translation>复选框</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>滑块</translation>
    </message>
    <message>
        <source>Bar</source>
        <translation>进度条</translation>
    </message>
    <message>
        <source>Arc</source>
        <translation>圆弧</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>指示灯</translation>
    </message>
    <message>
        <source>Dropdown</source>
        <translation>下拉框</translation>
    </message>
    <message>
        <source>Roller</source>
        <translation>滚轮</translation>
    </message>
    <message>
        <source>Text Area</source>
        <translation>文本框</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>表格</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>图表</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>刻度盘</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>线条</translation>
    </message>
    <message>
        <source>Pipe</source>
        <translation>管道</translation>
    </message>
    <message>
        <source>Numeric Keypad</source>
        <translation>数字键盘</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>容器</translation>
    </message>
    <message>
        <source>Tab View</source>
        <translation>选项卡</translation>
    </message>
    <message>
        <source>Notification Panel</source>
        <translation>下拉屏</translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation>状态栏</translation>
    </message>
    <message>
        <source>Buttons and Labels</source>
        <translation>按钮与标签</translation>
    </message>
    <message>
        <source>Chart Widgets</source>
        <translation>图表控件</translation>
    </message>
    <message>
        <source>Controls and Inputs</source>
        <translation>控制与输入</translation>
    </message>
    <message>
        <source>Data and Information Display</source>
        <translation>数据与信息显示</translation>
    </message>
    <message>
        <source>Global Widgets</source>
        <translation>全局控件</translation>
    </message>
    <message>
        <source>Images and Animations</source>
        <translation>图片与动画</translation>
    </message>
    <message>
        <source>Page Containers</source>
        <translation>页面容器</translation>
    </message>
    <message>
        <source>System Operations</source>
        <translation>系统操作</translation>
    </message>
    <message>
        <source>Animated Image</source>
        <translation>动画图片</translation>
    </message>
    <message>
        <source>Check Box</source>
        <translation>复选框</translation>
    </message>
    <message>
        <source>Drop-down List</source>
        <translation>下拉框</translation>
    </message>
    <message>
        <source>Gauge</source>
        <translation>仪表</translation>
    </message>
    <message>
        <source>Tab Container</source>
        <translation>选项卡</translation>
    </message>
    <message>
        <source>Text Input</source>
        <translation>文本框</translation>
    </message>
</context>
<context>
    <name>PropertyMeta</name>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>背景颜色</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <source>Font Size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>Border Width</source>
        <translation>边框宽度</translation>
    </message>
    <message>
        <source>Border Color</source>
        <translation>边框颜色</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>圆角</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>可见</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
</context>
<context>
    <name>VariableMeta</name>
    <message>
        <source>Number</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>String</source>
        <translation>字符串</translation>
    </message>
    <message>
        <source>Boolean</source>
        <translation>布尔</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>Current Language</source>
        <translation>当前语言</translation>
    </message>
</context>
</TS>
